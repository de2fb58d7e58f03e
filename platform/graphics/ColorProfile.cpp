// A display's colour profile: its bytes checked, then read and converted
// into sRGB by LittleCMS 2, loaded by name at the first profile.
#include "ColorProfile.h"

#include <dlfcn.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "MessageQuote.h"

namespace {

// A library's text (LittleCMS's first error, the loader's) can carry bytes
// of the profile or of a file name: it is escaped and cut like any outside
// input before it goes into a message.
constexpr std::size_t kLibraryText = 120;

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

constexpr std::uint32_t Sig(const char (&s)[5]) {
  return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
         (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

constexpr std::size_t kHeader = 128, kTagEntry = 12;

}  // namespace

std::string IccStructureProblem(const std::uint8_t* Data, std::size_t Size) {
  if (!Data || Size < kHeader + 4) return "it is too short to be an ICC profile (" + std::to_string(Size) + " bytes)";
  if (Size > kMaxProfileBytes) return "it is larger than 8 MiB";
  const std::uint32_t announced = Be32(Data);
  if (announced > Size)
    return "it is truncated (" + std::to_string(Size) + " of the " + std::to_string(announced) +
           " bytes its header announces)";
  if (announced < Size)
    return "it is " + std::to_string(Size) + " bytes long where its header announces " + std::to_string(announced);
  if (Be32(Data + 36) != Sig("acsp")) return "it is no ICC profile (no 'acsp' signature)";
  if (Data[8] != 2 && Data[8] != 4) return "its ICC version " + std::to_string(Data[8]) + " is neither 2 nor 4";
  const std::uint32_t deviceClass = Be32(Data + 12);
  if (deviceClass != Sig("mntr") && deviceClass != Sig("scnr") && deviceClass != Sig("spac"))
    return "it is no display, input or colour-space profile";
  if (Be32(Data + 16) != Sig("RGB ")) return "its values are not RGB";
  const std::uint32_t pcs = Be32(Data + 20);
  if (pcs != Sig("XYZ ") && pcs != Sig("Lab ")) return "its connection space is neither XYZ nor Lab";
  const std::uint64_t tags = Be32(Data + kHeader);
  const std::uint64_t tableEnd = kHeader + 4 + tags * kTagEntry;
  if (tableEnd > Size) return "its tag table runs past its end";
  for (std::uint64_t i = 0; i < tags; ++i) {
    const std::uint8_t* entry = Data + kHeader + 4 + i * kTagEntry;
    const std::uint64_t offset = Be32(entry + 4), length = Be32(entry + 8);
    // Every tag's data starts with its type and four reserved bytes.
    if (offset < tableEnd || length < 8 || offset + length > Size)
      return "tag " + std::to_string(i + 1) + " of " + std::to_string(tags) + " lies outside the profile";
  }
  return {};
}

// ---- LittleCMS 2, loaded by name --------------------------------------------------------

struct TLittleCms {
  decltype(&cmsCreateContext) CreateContext = nullptr;
  decltype(&cmsDeleteContext) DeleteContext = nullptr;
  decltype(&cmsGetContextUserData) GetContextUserData = nullptr;
  decltype(&cmsSetLogErrorHandlerTHR) SetLogErrorHandler = nullptr;
  decltype(&cmsOpenProfileFromMemTHR) OpenProfileFromMem = nullptr;
  decltype(&cmsCreate_sRGBProfileTHR) CreateSrgbProfile = nullptr;
  decltype(&cmsCreateLab4ProfileTHR) CreateLab4Profile = nullptr;
  decltype(&cmsCloseProfile) CloseProfile = nullptr;
  decltype(&cmsCreateTransformTHR) CreateTransform = nullptr;
  decltype(&cmsDoTransform) DoTransform = nullptr;
  decltype(&cmsDeleteTransform) DeleteTransform = nullptr;
  std::string problem;  // why it could not be loaded; empty when it was
};

namespace {

// The error handler is a plain function: it finds its profile's text
// through the context, with the library that made the context.
decltype(&cmsGetContextUserData) userDataOf = nullptr;

void KeepFirstError(cmsContext context, cmsUInt32Number, const char* text) {
  auto* first = static_cast<std::string*>(userDataOf ? userDataOf(context) : nullptr);
  if (first && first->empty() && text) *first = text;
}

// Loaded once per name and kept for the run; a failure is kept too.
const TLittleCms& LoadCms(const char* library) {
  static std::map<std::string, TLittleCms> loaded;
  auto [it, added] = loaded.try_emplace(library);
  TLittleCms& cms = it->second;
  if (!added) return cms;
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    cms.problem = "LittleCMS 2 could not be loaded (" + Escaped(why ? why : library, kLibraryText) + ")";
    return cms;
  }
  bool all = true;
  const auto find = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
    all = all && fn;
  };
  find(cms.CreateContext, "cmsCreateContext");
  find(cms.DeleteContext, "cmsDeleteContext");
  find(cms.GetContextUserData, "cmsGetContextUserData");
  find(cms.SetLogErrorHandler, "cmsSetLogErrorHandlerTHR");
  find(cms.OpenProfileFromMem, "cmsOpenProfileFromMemTHR");
  find(cms.CreateSrgbProfile, "cmsCreate_sRGBProfileTHR");
  find(cms.CreateLab4Profile, "cmsCreateLab4ProfileTHR");
  find(cms.CloseProfile, "cmsCloseProfile");
  find(cms.CreateTransform, "cmsCreateTransformTHR");
  find(cms.DoTransform, "cmsDoTransform");
  find(cms.DeleteTransform, "cmsDeleteTransform");
  if (!all) {
    cms.problem = Escaped(library, kLibraryText) + " lacks a function of LittleCMS 2";
    return cms;
  }
  userDataOf = cms.GetContextUserData;
  return cms;
}

// The colours compared with sRGB: a cube of 18 levels a side, and every
// level of the greys and of each primary alone, where a curve's difference
// shows first.
const std::vector<float>& ComparedColors() {
  static const std::vector<float> colors = [] {
    std::vector<float> c;
    for (int r = 0; r < 256; r += 15)
      for (int g = 0; g < 256; g += 15)
        for (int b = 0; b < 256; b += 15) c.insert(c.end(), {r / 255.0f, g / 255.0f, b / 255.0f});
    for (int v = 0; v < 256; ++v) {
      const float f = v / 255.0f;
      c.insert(c.end(), {f, f, f, f, 0, 0, 0, f, 0, 0, 0, f});
    }
    return c;
  }();
  return colors;
}

constexpr cmsUInt32Number kFloatFlags = cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE;

}  // namespace

std::unique_ptr<TDisplayProfile> TDisplayProfile::Read(const std::uint8_t* Data, std::size_t Size,
                                                       const char* Library) {
  std::unique_ptr<TDisplayProfile> p(new TDisplayProfile);
  p->problem_ = IccStructureProblem(Data, Size);
  if (!p->problem_.empty()) return p;
  const TLittleCms& cms = LoadCms(Library ? Library : kLittleCmsLibrary);
  if (!cms.problem.empty()) {
    p->verdict_ = TProfileVerdict::NoLittleCms;
    p->problem_ = cms.problem;
    return p;
  }
  p->cms_ = &cms;
  p->Build(Data, Size);
  return p;
}

void TDisplayProfile::Build(const std::uint8_t* Data, std::size_t Size) {
  const TLittleCms& cms = *cms_;
  // A context of its own keeps its errors apart and LittleCMS's defaults untouched.
  cmsContext context = cms.CreateContext(nullptr, &cmsError_);
  if (!context) {
    problem_ = "LittleCMS could not start";
    return;
  }
  context_ = context;
  cms.SetLogErrorHandler(context, KeepFirstError);
  const auto refuse = [this](const char* what) {
    verdict_ = TProfileVerdict::Refused;
    problem_ = std::string(what) + (cmsError_.empty() ? std::string() : " (" + Escaped(cmsError_, kLibraryText) + ")");
  };
  cmsHPROFILE display = cms.OpenProfileFromMem(context, Data, static_cast<cmsUInt32Number>(Size));
  if (!display) return refuse("LittleCMS cannot read it");
  cmsHPROFILE srgb = cms.CreateSrgbProfile(context);
  cmsHPROFILE lab = cms.CreateLab4Profile(context, nullptr);  // D50, the connection space's white
  if (srgb)
    transform_ = cms.CreateTransform(context, display, TYPE_RGB_FLT, srgb, TYPE_RGB_FLT,
                                     INTENT_RELATIVE_COLORIMETRIC, kFloatFlags);
  // Both sides in Lab, for how far the display's colours lie from sRGB's.
  cmsHTRANSFORM displayLab = nullptr, srgbLab = nullptr;
  if (transform_ && lab) {
    displayLab = cms.CreateTransform(context, display, TYPE_RGB_FLT, lab, TYPE_Lab_DBL,
                                     INTENT_RELATIVE_COLORIMETRIC, kFloatFlags);
    srgbLab = cms.CreateTransform(context, srgb, TYPE_RGB_FLT, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                  kFloatFlags);
  }
  if (transform_) {
    verdict_ = TProfileVerdict::Converts;
    problem_.clear();
    if (displayLab && srgbLab) {
      const std::vector<float>& in = ComparedColors();
      const auto n = static_cast<cmsUInt32Number>(in.size() / 3);
      std::vector<cmsCIELab> a(n), b(n);
      cms.DoTransform(displayLab, in.data(), a.data(), n);
      cms.DoTransform(srgbLab, in.data(), b.data(), n);
      double worst = 0;
      for (cmsUInt32Number i = 0; i < n; ++i) {
        const double e = std::sqrt((a[i].L - b[i].L) * (a[i].L - b[i].L) + (a[i].a - b[i].a) * (a[i].a - b[i].a) +
                                   (a[i].b - b[i].b) * (a[i].b - b[i].b));
        // A NaN counts as the largest difference of all.
        worst = std::isnan(e) ? HUGE_VAL : std::max(worst, e);
      }
      deltaE_ = worst;
      if (worst < kSameAsSrgbDeltaE) verdict_ = TProfileVerdict::SameAsSrgb;
    }
  } else {
    refuse("LittleCMS cannot convert it to sRGB");
  }
  if (displayLab) cms.DeleteTransform(displayLab);
  if (srgbLab) cms.DeleteTransform(srgbLab);
  // A transform keeps what it needs of its profiles.
  cms.CloseProfile(display);
  if (srgb) cms.CloseProfile(srgb);
  if (lab) cms.CloseProfile(lab);
  if (verdict_ != TProfileVerdict::Converts && transform_) {
    cms.DeleteTransform(transform_);
    transform_ = nullptr;
  }
}

TDisplayProfile::~TDisplayProfile() {
  if (!cms_) return;
  if (transform_) cms_->DeleteTransform(transform_);
  if (context_) cms_->DeleteContext(static_cast<cmsContext>(context_));
}

namespace {
void Unpack(DWORD pixel, float* rgb) {
  rgb[0] = GetRValue(pixel) / 255.0f;
  rgb[1] = GetGValue(pixel) / 255.0f;
  rgb[2] = GetBValue(pixel) / 255.0f;
}
}  // namespace

void TDisplayProfile::ToSrgb(const DWORD* Pixels, int Count, float* Rgb) {
  if (Count <= 0) return;
  if (!transform_) {
    for (int i = 0; i < Count; ++i) Unpack(Pixels[i], Rgb + 3 * i);
    return;
  }
  // The screen is mostly flat colour, and a pointer that stands still reads
  // the same pixels tick after tick: a colour converted is remembered, and
  // the same colour again is copied from there, to the bit what LittleCMS
  // gave for it.
  if (cache_.empty()) cache_.resize(kCacheSlots);
  input_.clear();
  missed_.clear();
  for (int i = 0; i < Count; ++i) {
    const std::uint32_t tag = (Pixels[i] & 0xFFFFFFu) | kCached;
    const Slot& slot = cache_[SlotOf(tag)];
    if (slot.tag == tag) {
      std::copy(slot.rgb, slot.rgb + 3, Rgb + 3 * i);
      continue;
    }
    missed_.push_back(i);
    input_.resize(input_.size() + 3);
    Unpack(Pixels[i], input_.data() + input_.size() - 3);
  }
  if (missed_.empty()) return;
  const std::size_t n = missed_.size();
  output_.resize(3 * n);
  cms_->DoTransform(transform_, input_.data(), output_.data(), static_cast<cmsUInt32Number>(n));
  for (std::size_t k = 0; k < n; ++k) {
    const int i = missed_[k];
    std::copy(output_.data() + 3 * k, output_.data() + 3 * k + 3, Rgb + 3 * i);
    Slot& slot = cache_[SlotOf((Pixels[i] & 0xFFFFFFu) | kCached)];
    slot.tag = (Pixels[i] & 0xFFFFFFu) | kCached;
    std::copy(output_.data() + 3 * k, output_.data() + 3 * k + 3, slot.rgb);
  }
}

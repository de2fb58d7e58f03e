// Layer-internal: the one accessibility factory, installed once as the
// application starts.
#pragma once

// Installs the factory that gives the layer's controls their interfaces. The
// toolkit asks it for an interface whenever a widget shows, listened to or
// not, so an interface is made empty and works its answers out when asked.
void InstallAccessibility();

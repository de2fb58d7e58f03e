// Layer-internal: the program's window icon, from the pictures the program names.
#pragma once

#include <QIcon>

// The program's icon for screens whose largest device pixel ratio is `ratio`.
QIcon ProgramIcon(qreal ratio);

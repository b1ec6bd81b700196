// The program's icon, from the same drawing as the installed one, in every rendered size.
#pragma once

#include <QIcon>

QIcon appIcon();

// The engine writes its few texts (the fixed labels of the table, the warning of a
// rejected layout) in the program's own language, and the window shows them in the
// user's.
#pragma once

#include <QString>
#include <string_view>

// The text in the user's language: an engine text translated, anything else as it is.
QString engineText(std::string_view text);

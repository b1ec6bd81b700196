// The name a replacing write gives its temporary for an instant, "<name>.tmp-XXXXXX":
// the target's file name, ".tmp-" and six characters of [a-z0-9]. Only a name of exactly
// this form is taken for a temporary that a killed writer left behind. Both sides of Env
// use it, in the system's own characters (fs::path::value_type).
#pragma once

#include <filesystem>
#include <string>

namespace ravelo {

using PathString = std::filesystem::path::string_type;

// "<name>.tmp-" for the target's file name.
PathString tempPrefix(const std::filesystem::path& target);

// Six random characters of [a-z0-9].
PathString tempSuffix();

// Whether name is prefix followed by six characters of [a-z0-9].
bool isTempName(const PathString& name, const PathString& prefix);

}  // namespace ravelo

#pragma once
// The one JSON line that --summary prints at exit.
#include <string>

namespace RunSummary {

std::string Line(long long frames);

}  // namespace RunSummary

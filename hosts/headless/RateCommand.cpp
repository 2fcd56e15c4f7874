#include <string>
#include <vector>
namespace pipwick { int rateCommand(const std::vector<std::string>&) { return 2; } }

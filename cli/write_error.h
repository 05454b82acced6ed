// The error every output path reports: a file that cannot be created, written,
// synced or renamed. The command-line tool turns it into exit status 4.
#pragma once

#include <stdexcept>
#include <string>

namespace rux_cli {

class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "cannot ACTION 'NAME': <reason from errno>"
WriteError MakeWriteError(const std::string& action, const std::string& name, int errnoValue);

}  // namespace rux_cli

#pragma once
#include <iosfwd>
#include <span>

namespace plk {

// The plinkora program from its command line to its exit status: 0 after a normal end, 1 when the
// run could not be carried out or an asked-for output was not written, 2 for a bad option or script
// (reported in one line before anything touches the progress store).
class Program {
 public:
  static constexpr int kOk = 0;
  static constexpr int kRunFailed = 1;
  static constexpr int kUsageError = 2;

  // `args` are the arguments after the program's name.
  static int Main(std::span<const char* const> args, std::ostream& out, std::ostream& err);
};

}  // namespace plk

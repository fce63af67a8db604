// golden_check compare EXPECTED OUTPUT: exit 1 with one line per difference when a replay's
// output no longer ends as its expected-outcome file says.
// golden_check renew EXPECTED OUTPUT: write the expected-outcome file from a replay's output.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "GoldenOutcome.h"

namespace {

// Binary mode keeps the bytes as they are on disk. An empty file still gives true, with empty
// text; false means it could not be opened.
bool ReadFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Returns 2 so that a caller can tell a check that could not run from a replay that differs, which
// exits with 1.
int Fail(const std::string& line) {
  std::fprintf(stderr, "golden_check: %s\n", line.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: golden_check compare|renew EXPECTED REPLAY_OUTPUT");
  const std::string mode = argv[1];
  std::string output;
  if (!ReadFile(argv[3], output)) return Fail(std::string("cannot read ") + argv[3]);
  std::string error;
  // Parsed before the mode is looked at, so unusable replay output stops a renew before the old
  // expected file is truncated.
  const GoldenOutcome actual = GoldenOutcome::FromReplayOutput(output, error);
  if (!error.empty()) return Fail(error);

  if (mode == "renew") {
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << actual.ToExpected().dump(2) << '\n';
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only at the end.
    out.close();
    if (!out) return Fail(std::string("cannot write ") + argv[2]);
    return 0;
  }
  if (mode != "compare") return Fail("the mode is compare or renew, not " + mode);

  std::string text;
  if (!ReadFile(argv[2], text)) return Fail(std::string("cannot read ") + argv[2]);
  // The last argument turns exceptions off: bad JSON comes back as a discarded value instead.
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return Fail(std::string(argv[2]) + " is not JSON");
  const GoldenOutcome expected = GoldenOutcome::FromExpected(parsed, error);
  if (!error.empty()) return Fail(std::string(argv[2]) + ": " + error);

  const std::vector<std::string> differences = GoldenDifferences(expected, actual, PoseTolerance{});
  for (const std::string& difference : differences) std::printf("%s\n", difference.c_str());
  // Two differences, for example, print two lines and then this hint; none print nothing and exit
  // with 0.
  if (!differences.empty()) {
    std::printf("the replay no longer ends as %s; if the change is meant, renew it with tools/renew-golden.sh\n",
                argv[2]);
    return 1;
  }
  return 0;
}

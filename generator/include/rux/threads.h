// Thread counts as every front end takes them (the tool's --threads, the
// environment variable RUX_THREADS, GenerateOptions::Threads, Python's
// threads=): one rule and one message.
#pragma once

#include <cstdint>
#include <string>

namespace rux {

// The most threads a call may be given.
constexpr int kMaxThreads = 256;

// The message for a thread count that breaks the rule, naming where it came
// from: "NAME must be a whole number from 0 (the default count) to 256,
// not 'VALUE'".
std::string ThreadCountMessage(const std::string& name, const std::string& value);

// Reads text as a thread count: decimal digits only (no sign, no spaces or
// anything else around them) for a number 0 .. kMaxThreads, 0 meaning every
// default count. Returns an empty string and sets count, or the message.
std::string ParseThreadCount(const std::string& name, const std::string& text, int& count);

// The same rule for a number: an empty string for 0 .. kMaxThreads, else the
// message.
std::string CheckThreadCount(const std::string& name, int64_t count);

// The number of threads a call given GenerateOptions::Threads = requested
// runs with: requested if positive, else RUX_THREADS if set and not 0, else
// the default count (the threads of one shared cache within the process's
// CPU affinity mask, at most 8); 1 in builds without threads. Throws std::invalid_argument with the message
// above when requested or RUX_THREADS breaks the rule. A front end calls it
// with its other argument checks, before it opens or allocates any output.
int ResolveThreadCount(int requested);

}  // namespace rux

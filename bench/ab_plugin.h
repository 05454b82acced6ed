// The one entry point of an A/B plugin (rux_ab_plugin.so): one build of the
// generator behind a plain C interface, so that rux_ab can load two builds
// into one process and alternate them call by call. Only the symbols below
// leave the plugin (ab_plugin.map), so two copies never share the
// generator's functions or its module-level stream.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Raised whenever the structs below change; rux_ab refuses a plugin of
// another version.
#define RUX_AB_INTERFACE 1

struct RuxAbCall {
  int64_t NetSize;
  int64_t NLWs;
  int64_t NpLW;
  uint32_t Seed;       // the stream the call starts from
  uint32_t RandState;
  int32_t Threads;     // GenerateOptions::Threads
  int32_t Rows;        // 0: MakeNetwork, 1: MakeNetworkRows
};

struct RuxAbResult {
  int64_t LinkCount;
  uint64_t LinkHash;   // of the links in the order the call hands them out
  uint64_t WorldHash;  // of every node's world
  uint32_t Seed;       // the stream after the call
  uint32_t RandState;
  double WallSeconds;  // the generating call alone, not the hashing
  double CpuSeconds;   // the calling thread's CPU time in that call
  char Error[256];     // the exception's message when the call fails
};

// 0 on success; otherwise Error says what the call threw.
typedef int (*RuxAbGenerate)(const struct RuxAbCall* call, struct RuxAbResult* result);
// RUX_AB_INTERFACE of the plugin.
typedef int (*RuxAbInterface)(void);
// What the plugin was built from (a revision or a folder).
typedef const char* (*RuxAbLabel)(void);
// The module-level stream of this copy of the generator.
typedef void (*RuxAbGetModuleStream)(uint32_t* Seed, uint32_t* RandState);
typedef int (*RuxAbSetModuleStream)(uint32_t Seed, uint32_t RandState);

#ifdef __cplusplus
}
#endif

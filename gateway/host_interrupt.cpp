// Each host tells of a pending interrupt in its own way, chosen at build time:
//   RUX_HOST_OCTAVE  Octave's own interrupt state (octave/quit.h): above zero
//                    while an interrupt waits to be handled. Octave acts on it
//                    only after the module returns, so reading it leaves the
//                    interrupt to Octave, which drops it once our error is
//                    raised.
//   RUX_HOST_LIBUT   utIsInterruptPending of MATLAB's utility library (libut),
//                    which MATLAB's MEX files commonly use for this.
//   neither          no query; calls run to their end.
// Both symbols are weak on ELF platforms, so a host that lacks them loads the
// module all the same and gets no polling.
#include "host_interrupt.h"

#if defined(RUX_HOST_OCTAVE)
#include <csignal>

#include <octave/quit.h>
#pragma weak octave_interrupt_state

namespace {
bool HostOffersQuery() { return &octave_interrupt_state != nullptr; }
bool QueryHost() { return *static_cast<volatile std::sig_atomic_t*>(&octave_interrupt_state) > 0; }
}  // namespace

#elif defined(RUX_HOST_LIBUT)
#include "mex.h"  // our Windows layer and the stand-in host declare the query

#if defined(_WIN32)
namespace {
bool HostOffersQuery() { return true; }  // libut.dll is always part of MATLAB
}  // namespace
#else
#ifndef RUX_MEX_DECLARES_UT_INTERRUPT
// MATLAB's mex.h does not declare it.
extern "C" bool utIsInterruptPending(void);
#endif
#pragma weak utIsInterruptPending
namespace {
bool HostOffersQuery() { return &utIsInterruptPending != nullptr; }
}  // namespace
#endif

namespace {
bool QueryHost() { return utIsInterruptPending(); }
}  // namespace

#else
namespace {
bool HostOffersQuery() { return false; }
bool QueryHost() { return false; }
}  // namespace
#endif

namespace rux_gateway {

bool HostInterruptPending() { return HostOffersQuery() && QueryHost(); }

rux::StopQuery HostStopQuery() {
  if (!HostOffersQuery()) return {};
  return [] { return QueryHost(); };
}

}  // namespace rux_gateway

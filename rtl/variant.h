// The build of the numeric code whose symbols a unit's declarations receive.
//
// The run-time's extended sine and cosine are the x87 instructions fsin and fcos. The
// benchmarks compare them with glibc's sinl and cosl by compiling the numeric code a
// second time with LUNACAL_GLIBC_TRIG defined; the inline namespace gives that second
// copy symbols of its own, so both link into one benchmark program. Code that uses the
// library names nothing of it: `tolm_math::SinDeg` reaches the copy it was built with.
#pragma once

#if defined(LUNACAL_GLIBC_TRIG)
#define LUNACAL_VARIANT_BEGIN inline namespace glibc_trig {
#else
#define LUNACAL_VARIANT_BEGIN inline namespace x87_trig {
#endif
#define LUNACAL_VARIANT_END }

#pragma once
/* Common macros of the simulator plug-in API declarations.
 *
 * The functions are implemented by the process that loads a plug-in; a
 * plug-in leaves them undefined and the loader resolves them. They keep
 * default visibility so that a plug-in built with hidden visibility still
 * binds to the host's definitions. */

#ifdef __cplusplus
#define XPLM_BEGIN_C extern "C" {
#define XPLM_END_C }
#else
#define XPLM_BEGIN_C
#define XPLM_END_C
#endif

#define XPLM_API __attribute__((visibility("default")))

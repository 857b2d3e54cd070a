#pragma once
/* Datarefs: named, typed values of the simulator or of a plug-in, found by
 * a slash-separated path, read and written through a handle, and published
 * by a plug-in through accessor callbacks. */

#include "xplm/Defs.h"

XPLM_BEGIN_C

/* Handle of one dataref; null when a name is unknown. */
typedef struct xplm_dataref* XPLMDataRef;

/* Data-type ids; a dataref's type is the OR of the types it serves. */
enum {
    XPLM_TYPE_INT = 1,
    XPLM_TYPE_FLOAT = 2,
    XPLM_TYPE_DOUBLE = 4,
    XPLM_TYPE_FLOAT_ARRAY = 8,
    XPLM_TYPE_INT_ARRAY = 16,
    XPLM_TYPE_BYTES = 32
};
typedef int XPLMDataTypeId;

XPLM_API XPLMDataRef XPLMFindDataRef(const char* name);
XPLM_API int XPLMCanWriteDataRef(XPLMDataRef dataref);

XPLM_API int XPLMGetDatai(XPLMDataRef dataref);
XPLM_API float XPLMGetDataf(XPLMDataRef dataref);
XPLM_API double XPLMGetDatad(XPLMDataRef dataref);
XPLM_API void XPLMSetDatai(XPLMDataRef dataref, int value);
XPLM_API void XPLMSetDataf(XPLMDataRef dataref, float value);
XPLM_API void XPLMSetDatad(XPLMDataRef dataref, double value);

/* Array and byte reads: with a null buffer the dataref's length; otherwise
 * the number of elements copied from element `offset`, at most `max`. */
XPLM_API int XPLMGetDatavi(XPLMDataRef dataref, int* values, int offset, int max);
XPLM_API int XPLMGetDatavf(XPLMDataRef dataref, float* values, int offset, int max);
XPLM_API int XPLMGetDatab(XPLMDataRef dataref, void* bytes, int offset, int max);
/* Array and byte writes: `count` elements into element `offset` onwards. */
XPLM_API void XPLMSetDatavi(XPLMDataRef dataref, const int* values, int offset, int count);
XPLM_API void XPLMSetDatavf(XPLMDataRef dataref, const float* values, int offset, int count);
XPLM_API void XPLMSetDatab(XPLMDataRef dataref, const void* bytes, int offset, int count);

/* Accessors of a published dataref; each gets the reference value given
 * at registration (the read one for reads, the write one for writes). */
typedef int (*XPLMReadIntFunc)(void* ref);
typedef void (*XPLMWriteIntFunc)(void* ref, int value);
typedef float (*XPLMReadFloatFunc)(void* ref);
typedef void (*XPLMWriteFloatFunc)(void* ref, float value);
typedef double (*XPLMReadDoubleFunc)(void* ref);
typedef void (*XPLMWriteDoubleFunc)(void* ref, double value);
typedef int (*XPLMReadIntArrayFunc)(void* ref, int* values, int offset, int max);
typedef void (*XPLMWriteIntArrayFunc)(void* ref, const int* values, int offset, int count);
typedef int (*XPLMReadFloatArrayFunc)(void* ref, float* values, int offset, int max);
typedef void (*XPLMWriteFloatArrayFunc)(void* ref, const float* values, int offset, int count);
typedef int (*XPLMReadBytesFunc)(void* ref, void* bytes, int offset, int max);
typedef void (*XPLMWriteBytesFunc)(void* ref, const void* bytes, int offset, int count);

/* Publishes `name` with the given types; any accessor may be null.
 * Returns the new dataref's handle, or null when it cannot be published. */
XPLM_API XPLMDataRef XPLMRegisterDataAccessor(
    const char* name, XPLMDataTypeId types, int writable,
    XPLMReadIntFunc readInt, XPLMWriteIntFunc writeInt,
    XPLMReadFloatFunc readFloat, XPLMWriteFloatFunc writeFloat,
    XPLMReadDoubleFunc readDouble, XPLMWriteDoubleFunc writeDouble,
    XPLMReadIntArrayFunc readIntArray, XPLMWriteIntArrayFunc writeIntArray,
    XPLMReadFloatArrayFunc readFloatArray, XPLMWriteFloatArrayFunc writeFloatArray,
    XPLMReadBytesFunc readBytes, XPLMWriteBytesFunc writeBytes,
    void* readRef, void* writeRef);
XPLM_API void XPLMUnregisterDataAccessor(XPLMDataRef dataref);

XPLM_END_C

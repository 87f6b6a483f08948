// A small reference-counted Core Foundation: strings, numbers, Booleans, data, arrays,
// dictionaries, URLs and bundles, with the Create/Copy (+1) and Get (+0) ownership rules.
#pragma once

#include <cstdint>
#include <string>

namespace os {

// Opaque object types; a reference is the address of a stand-in object.
struct CFOpaqueString;
struct CFOpaqueNumber;
struct CFOpaqueBoolean;
struct CFOpaqueData;
struct CFOpaqueArray;
struct CFOpaqueDictionary;
struct CFOpaqueURL;
struct CFOpaqueBundle;
struct CFOpaqueDate;

using CFTypeRef = const void*;
using CFStringRef = const CFOpaqueString*;
using CFNumberRef = const CFOpaqueNumber*;
using CFBooleanRef = const CFOpaqueBoolean*;
using CFDataRef = const CFOpaqueData*;
using CFArrayRef = const CFOpaqueArray*;
using CFDictionaryRef = const CFOpaqueDictionary*;
using CFMutableDictionaryRef = CFOpaqueDictionary*;
using CFURLRef = const CFOpaqueURL*;
using CFBundleRef = CFOpaqueBundle*;
using CFDateRef = const CFOpaqueDate*;
using CFAllocatorRef = const void*;  // always the default allocator (null)

using Boolean = unsigned char;
using CFIndex = long;
using CFTypeID = unsigned long;
using CFHashCode = unsigned long;
using CFStringEncoding = std::uint32_t;
using CFNumberType = long;
using CFAbsoluteTime = double;

inline constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;
inline constexpr CFNumberType kCFNumberSInt32Type = 3;
inline constexpr CFNumberType kCFNumberDoubleType = 13;

// The bundle identifier of the system Carbon framework, whose bundle holds the data symbols.
inline constexpr const char* kCarbonBundleIdentifier = "com.apple.Carbon";

// Container callbacks. A container made without them neither retains its elements nor
// compares them as objects.
struct CFDictionaryKeyCallBacks {
  CFIndex version;
  const void* (*retain)(CFAllocatorRef allocator, const void* value);
  void (*release)(CFAllocatorRef allocator, const void* value);
  CFStringRef (*copyDescription)(const void* value);
  Boolean (*equal)(const void* a, const void* b);
  CFHashCode (*hash)(const void* value);
};
struct CFDictionaryValueCallBacks {
  CFIndex version;
  const void* (*retain)(CFAllocatorRef allocator, const void* value);
  void (*release)(CFAllocatorRef allocator, const void* value);
  CFStringRef (*copyDescription)(const void* value);
  Boolean (*equal)(const void* a, const void* b);
};
struct CFArrayCallBacks {
  CFIndex version;
  const void* (*retain)(CFAllocatorRef allocator, const void* value);
  void (*release)(CFAllocatorRef allocator, const void* value);
  CFStringRef (*copyDescription)(const void* value);
  Boolean (*equal)(const void* a, const void* b);
};

// The data symbols of the Carbon framework's bundle (fetched by name through
// CFBundleGetDataPointerForName). The Boolean symbols are variables holding the constants.
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;
extern const CFArrayCallBacks kCFTypeArrayCallBacks;
extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;

// Every function checks its references: a null or unknown reference gives the neutral result
// (null, 0, false, nothing) instead of a crash.

// Any object.
CFTypeRef CFRetain(CFTypeRef cf);
void CFRelease(CFTypeRef cf);
Boolean CFEqual(CFTypeRef a, CFTypeRef b);
CFTypeID CFGetTypeID(CFTypeRef cf);
CFStringRef CFCopyDescription(CFTypeRef cf);
CFStringRef CFCopyTypeIDDescription(CFTypeID type);
CFIndex CFGetRetainCount(CFTypeRef cf);
CFHashCode CFHash(CFTypeRef cf);
void CFShow(CFTypeRef cf);

CFTypeID CFArrayGetTypeID();
CFTypeID CFBooleanGetTypeID();
CFTypeID CFBundleGetTypeID();
CFTypeID CFDataGetTypeID();
CFTypeID CFDictionaryGetTypeID();
CFTypeID CFNumberGetTypeID();
CFTypeID CFStringGetTypeID();
CFTypeID CFURLGetTypeID();
CFTypeID CFDateGetTypeID();

// Strings (UTF-8 inside, every character kept).
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// The string's UTF-8 bytes, owned by the string; null for another encoding or reference.
const char* CFStringGetCStringPtr(CFStringRef str, CFStringEncoding encoding);

// Dictionaries. Keys keep the order in which they were first set.
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys, const void** values,
                                   CFIndex count, const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks);
CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef allocator, CFDictionaryRef dict);
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef allocator, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks);
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef allocator, CFIndex capacity,
                                                     CFDictionaryRef dict);
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value);
Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key);
Boolean CFDictionaryContainsValue(CFDictionaryRef dict, const void* value);
CFIndex CFDictionaryGetCount(CFDictionaryRef dict);
// Either buffer may be null; each must have room for CFDictionaryGetCount pointers.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values);
void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict);
void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key);
void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value);

// Bundles: the main bundle (the program's data folder) and the Carbon framework's bundle.
CFBundleRef CFBundleGetMainBundle();
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier);
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle);
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
CFURLRef CFBundleCopyPrivateFrameworksURL(CFBundleRef bundle);
void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef name);
CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle);

// URLs.
CFURLRef CFURLCreateWithString(CFAllocatorRef allocator, CFStringRef text, CFURLRef base);
CFStringRef CFURLGetString(CFURLRef url);
CFStringRef CFURLCopyScheme(CFURLRef url);
CFStringRef CFURLCopyNetLocation(CFURLRef url);
CFURLRef CFURLCopyAbsoluteURL(CFURLRef url);
CFURLRef CFURLGetBaseURL(CFURLRef url);
Boolean CFURLCanBeDecomposed(CFURLRef url);
// Writes the file URL's path and a zero byte; false when the URL is no file URL or the buffer is short.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, std::uint8_t* buffer,
                                         CFIndex maxBufLen);

// Numbers (signed 32-bit integers and doubles; other types give null or false).
CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType type, const void* valuePtr);
// True when the stored value converts exactly; the converted value is written either way.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr);

// Data, Booleans, dates.
CFDataRef CFDataCreate(CFAllocatorRef allocator, const std::uint8_t* bytes, CFIndex length);
CFIndex CFDataGetLength(CFDataRef data);
Boolean CFBooleanGetValue(CFBooleanRef boolean);
CFDateRef CFDateCreate(CFAllocatorRef allocator, CFAbsoluteTime at);

// Arrays.
CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count,
                         const CFArrayCallBacks* callBacks);
CFArrayRef CFArrayCreateCopy(CFAllocatorRef allocator, CFArrayRef array);
CFIndex CFArrayGetCount(CFArrayRef array);
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);

// The text of a string (empty for null): the framework's conversion back from a CF string.
std::string CFStringText(CFStringRef str);

// Where the main bundle lives: the program's data folder unless set; an empty path means the
// program has no main bundle. Reset by Registry::Reset.
void SetMainBundleLocation(const std::string& path);
std::string MainBundleLocation();

// Counters of the stand-in, for tests of reference balance.
struct CFCounters {
  long liveObjects = 0;   // objects made by Create/Copy functions and not yet freed
  long retains = 0;       // CFRetain calls that retained an object
  long releases = 0;      // CFRelease calls that released an object
  long overReleases = 0;  // releases of freed, unknown or system-owned objects at their floor
};
CFCounters CFCount();

}  // namespace os

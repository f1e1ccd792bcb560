#pragma once
#include "zelcore/ObjectId.h"

// Keys of the host's services and of the plug-in's objects. Each key answers
// one C++ type; the asker casts the void* back to exactly that type.

// Host services.
inline constexpr ObjectId SVC_IMAGE_FOLDER{0, 1};         // const ZelString*, host-owned, ends with "\"
inline constexpr ObjectId SVC_HOST_UI{0, 2};              // HostUi*, host-owned
inline constexpr ObjectId SVC_PLUGIN_LOADER{0, 3};        // PlugInLoader*, host-owned
inline constexpr ObjectId SVC_SHORT_MESSAGE{0, 262};      // ShortMessageService*, counted: the asker releases
inline constexpr ObjectId SVC_HTTP_TRANSPORT{1, 512};     // HttpTransport*, new: the asker releases
inline constexpr ObjectId SVC_MESSAGE_TRANSPORT{3, 512};  // MessageTransport*, new: the asker releases

// The plug-in's objects (the host forwards these keys to the plug-in).
inline constexpr ObjectId SVC_NET_MANAGER{1, 256};        // NetManager*, new
inline constexpr ObjectId SVC_IMAGE_LIBRARY{2, 256};      // AsyncImgManager*, new
inline constexpr ObjectId SVC_RLE_IMAGE{3, 256};          // AsyncRLEImage*, new
inline constexpr ObjectId SVC_RAW_IMAGE{4, 256};          // AsyncRawImage*, new
inline constexpr ObjectId SVC_ANIMATED_IMAGE{5, 256};     // AnimatedImage*, new
inline constexpr ObjectId SVC_IMAGE_CODEC{6, 256};        // ImageCodec*, shared: never released
inline constexpr ObjectId SVC_URL_IMAGE{7, 256};          // UrlImage*, new
inline constexpr ObjectId SVC_BROWSER_CONTROL{1, 257};    // PlugInControl*, new
inline constexpr ObjectId SVC_TAG_REGISTRY{2, 257};       // TagRegistry*, shared: never released
inline constexpr ObjectId SVC_COOKIE_STORE{3, 257};       // CookieStore*, shared: never released

// True for the keys the plug-in itself answers.
constexpr bool IsPlugInKey(const ObjectId& key) {
    return (key.id == 256 && key.kind >= 1 && key.kind <= 7) || (key.id == 257 && key.kind >= 1 && key.kind <= 3);
}

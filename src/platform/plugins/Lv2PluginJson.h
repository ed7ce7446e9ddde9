#pragma once

#include "platform/plugins/Lv2Plugin.h"

#include "base/StoredJson.h"

// A plug-in as the kept listings and the worker's description answers hold it: every field but
// the component codes, which follow the URI when it is read. A field at its default is left out.
template <>
struct JsonCoding<Lv2Plugin> {
    static Lv2Plugin read(const Json& value, const JsonPath& path);
    static Json write(const Lv2Plugin& plugin);
};

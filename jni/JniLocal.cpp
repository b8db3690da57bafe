/*
 * Converts text between UTF-8 and Java strings by way of UTF-16 code units.
 */
#include "JniLocal.h"

#include "base/Unicode.h"

namespace engine {

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = toUtf16(decodeUtf8(utf8));
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The length is passed explicitly, so a zero character inside the text does not cut it short.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

std::string fromJavaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    std::u16string units(size_t(env->GetStringLength(s)), u'\0');
    env->GetStringRegion(s, 0, jsize(units.size()), reinterpret_cast<jchar*>(units.data()));
    return encodeUtf8(fromUtf16(units));
}

}  // namespace engine

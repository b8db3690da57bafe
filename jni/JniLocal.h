// JniLocal: local references that delete themselves, and strings to and from Java. The
// game's text is UTF-8 and may be malformed; it crosses as UTF-16 (NewString), never as
// the VM's "modified UTF-8", which a malformed or four-byte sequence would break.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace engine {

template <class T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

// A new local Java string of UTF-8 text (bad bytes as Latin-1); null if the VM is out of memory.
jstring newJavaString(JNIEnv* env, std::string_view utf8);
// UTF-8 of a Java string (lone surrogates as U+FFFD); empty for null.
std::string fromJavaString(JNIEnv* env, jstring s);

}  // namespace engine

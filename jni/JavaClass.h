// JavaClass: a class of the app's Java side whose static methods the library calls. bind()
// runs on the load hook, where FindClass still sees the app's class loader; calls then come
// on the game's thread. A Java exception is logged and cleared, never left pending.
#pragma once

#include <jni.h>

#include <span>
#include <utility>
#include <vector>

namespace engine {

// One static Java method: class (slashes), name and JNI descriptor. Every one the library
// calls is in JavaMethods.h, which the build checks against the compiled Java classes.
struct JavaMethod {
    const char* className;
    const char* name;
    const char* signature;
};

class JavaClass {
public:
    // Finds the class of the methods (all of one class) and each method; false (logged)
    // if any is missing.
    bool bind(JNIEnv* env, std::span<const JavaMethod* const> methods);
    bool bound() const { return class_ != nullptr; }

    template <class... Args>
    void callVoid(JNIEnv* env, const JavaMethod& m, Args... args) const {
        if (jmethodID id = idOf(m)) {
            env->CallStaticVoidMethod(class_, id, args...);
            clearException(env, m);
        }
    }

    // 0 when the call failed.
    template <class... Args>
    jint callInt(JNIEnv* env, const JavaMethod& m, Args... args) const {
        jmethodID id = idOf(m);
        if (!id) return 0;
        jint r = env->CallStaticIntMethod(class_, id, args...);
        return clearException(env, m) ? 0 : r;
    }

    // A new local reference, or null when the call failed.
    template <class... Args>
    jobject callObject(JNIEnv* env, const JavaMethod& m, Args... args) const {
        jmethodID id = idOf(m);
        if (!id) return nullptr;
        jobject r = env->CallStaticObjectMethod(class_, id, args...);
        if (!clearException(env, m)) return r;
        if (r) env->DeleteLocalRef(r);
        return nullptr;
    }

    // True (logged, cleared) when the last call left an exception.
    static bool clearException(JNIEnv* env, const JavaMethod& m);

private:
    jmethodID idOf(const JavaMethod& m) const;

    jclass class_ = nullptr;  // a global reference, kept for the life of the process
    std::vector<std::pair<const JavaMethod*, jmethodID>> ids_;
};

}  // namespace engine

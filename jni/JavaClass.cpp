/*
 * Looks up a Java class and its static methods once, so that later calls need only find a cached
 * id. Failed lookups and exceptions thrown by Java are logged and cleared here, and the caller
 * gets a plain result.
 */
#include "JavaClass.h"

#include "base/Log.h"

namespace engine {

bool JavaClass::clearException(JNIEnv* env, const JavaMethod& m) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();  // the stack trace, to the VM's error log
    env->ExceptionClear();
    log("Java: %s.%s threw; the call is dropped", m.className, m.name);
    return true;
}

bool JavaClass::bind(JNIEnv* env, std::span<const JavaMethod* const> methods) {
    if (methods.empty()) return false;
    const char* name = methods.front()->className;
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        log("Java: the app has no class %s", name);
        return false;
    }
    // Collected aside and moved in at the end, so a missing method leaves the members unchanged.
    std::vector<std::pair<const JavaMethod*, jmethodID>> ids;
    for (const JavaMethod* m : methods) {
        jmethodID id = env->GetStaticMethodID(local, m->name, m->signature);
        if (!id) {
            env->ExceptionClear();
            log("Java: %s has no static method %s%s", name, m->name, m->signature);
            env->DeleteLocalRef(local);
            return false;
        }
        ids.emplace_back(m, id);
    }
    // The local reference ends with the native call that made it; the global one stays valid for
    // later calls.
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    ids_ = std::move(ids);
    return class_ != nullptr;
}

jmethodID JavaClass::idOf(const JavaMethod& m) const {
    for (const auto& [method, id] : ids_)
        if (method == &m) return id;
    return nullptr;
}

}  // namespace engine

/*
 * Keeps the process's one Java VM pointer and finds a JNIEnv from it for whichever thread asks. A
 * JNIEnv belongs to a single thread, so it is looked up on each call and not stored.
 */
#include "JniBridge.h"

#include <atomic>

#include "base/Log.h"

namespace engine {

namespace {
std::atomic<JavaVM*> gVm{nullptr};

jint attach(JavaVM* vm, JNIEnv** env) {
#ifdef __ANDROID__
    return vm->AttachCurrentThread(env, nullptr);  // the NDK's jni.h takes JNIEnv**
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
#endif
}
}  // namespace

void JniBridge::setJavaVM(JavaVM* vm) { gVm.store(vm, std::memory_order_release); }

JavaVM* JniBridge::javaVM() { return gVm.load(std::memory_order_acquire); }

JNIEnv* JniBridge::env() {
    JavaVM* vm = javaVM();
    if (!vm) {
        log("JniBridge: no Java VM (the load hook has not run)");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    // Only a detached thread is attached; any other error falls through to the log and null.
    if (rc == JNI_EDETACHED) rc = attach(vm, &env);
    if (rc != JNI_OK) {
        log("JniBridge: no JNIEnv for this thread (error %d)", int(rc));
        return nullptr;
    }
    return env;
}

}  // namespace engine

// JniBridge: the engine's hold on the Java VM. The load hook hands it the VM once; native
// code that must call into Java asks it for the calling thread's JNIEnv.
#pragma once

#include <jni.h>

namespace engine {

class JniBridge {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();
    // The calling thread's environment, attaching the thread to the VM when it is not yet;
    // null (logged) without a VM.
    static JNIEnv* env();
};

}  // namespace engine

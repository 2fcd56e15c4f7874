// Starts a JVM, lets it load the game library, and calls the game's bridge from a thread the
// JVM has never seen: the library must attach it to reach the host class, and detach it when
// it ends (else the JVM could not shut down). Arguments: the class folder, the library.

#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    return 1;
}

// What the host class has received, as Java prints the list.
std::string received(JNIEnv* env, jclass helper) {
    jmethodID get = env->GetStaticMethodID(helper, "received", "()Ljava/util/List;");
    jobject list = env->CallStaticObjectMethod(helper, get);
    jclass object = env->FindClass("java/lang/Object");
    jmethodID toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(list, toString));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: JniAttachTest CLASS_DIR LIBRARY");
    std::string classPath = std::string("-Djava.class.path=") + argv[1];
    std::string library = argv[2];
    std::string libraryPath = "-Djava.library.path=" + library.substr(0, library.find_last_of('/'));
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>(libraryPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        return fail("cannot start a JVM");
    }
    jclass helper = env->FindClass("com/GameJavaHelper");  // loads the game library
    if (!helper) return fail("cannot load com/GameJavaHelper");

    void* game = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!game) return fail("the JVM did not load the game library");
    using AdEvent = jint (*)(JNIEnv*, jclass, jint);
    auto adEvent = reinterpret_cast<AdEvent>(dlsym(game, "Java_com_GameJavaHelper_nativeAdEvent"));
    if (!adEvent) return fail("no nativeAdEvent in the game library");

    jint first = -2, second = -2;
    std::thread native([&] {
        first = adEvent(nullptr, nullptr, 2);
        second = adEvent(nullptr, nullptr, 19);
    });
    native.join();
    if (first != 0 || second != 0) return fail("the host did not take calls from a new thread");
    std::string got = received(env, helper);
    if (got != "[onAdEvent 2, onAdEvent 19]") {
        std::fprintf(stderr, "host received %s\n", got.c_str());
        return fail("the host did not receive both calls");
    }
    dlclose(game);
    // Waits for every attached thread: it returns only if the native thread was detached.
    if (vm->DestroyJavaVM() != JNI_OK) return fail("the JVM did not shut down");
    std::puts("ok");
    return 0;
}

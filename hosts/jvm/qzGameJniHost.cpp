// The bridge's host calls made through JNI into the static methods of com.GameJavaHelper.
#include "hosts/jvm/qzGameJniHost.h"

#include <optional>

#include "engine/base/Log.h"
#include "game/bridge/qzGameHostCalls.h"
#include "game/bridge/qzGameJavaCallControl.h"

namespace {

const char* const kHostClass = "com/GameJavaHelper";

JavaVM* g_vm = nullptr;
jclass g_hostClass = nullptr;  // a global reference, taken when the library is loaded
qzGameJniHost g_host;

// A thread the library attached to the JVM is detached when it ends.
struct Attachment {
    bool attached = false;
    ~Attachment() {
        if (attached && g_vm) g_vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        return nullptr;
    }
    t_attachment.attached = true;
    return env;
}

// One static method of the host class, found for the calling thread.
class StaticMethod {
public:
    StaticMethod(const char* name, const char* descriptor) : name_(name) {
        env_ = currentEnv();
        if (!env_) return;
        cls_ = g_hostClass;
        if (!cls_) {
            // Loaded before the host class was: look it up now.
            cls_ = env_->FindClass(kHostClass);
            ownsClass_ = cls_ != nullptr;
        }
        if (cls_) id_ = env_->GetStaticMethodID(cls_, name, descriptor);
        if (!id_) env_->ExceptionClear();
    }
    ~StaticMethod() {
        if (ownsClass_) env_->DeleteLocalRef(cls_);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return id_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return cls_; }
    jmethodID id() const { return id_; }

    /// After the call: false when the host method threw (the exception is cleared).
    bool returned() const {
        if (!env_->ExceptionCheck()) return true;
        env_->ExceptionClear();
        pw::logTagged(pw::LogPriority::Warn, kQzGameJavaTag, "host method %s threw", name_);
        return false;
    }

private:
    const char* name_;
    JNIEnv* env_ = nullptr;
    jclass cls_ = nullptr;
    bool ownsClass_ = false;
    jmethodID id_ = nullptr;
};

// A host string made from UTF-8 text, released when it goes.
class HostString {
public:
    HostString(JNIEnv* env, const char* text) : env_(env), string_(env->NewStringUTF(text)) {}
    ~HostString() {
        if (string_) env_->DeleteLocalRef(string_);
    }
    HostString(const HostString&) = delete;
    HostString& operator=(const HostString&) = delete;
    jstring get() const { return string_; }
    /// False when the string could not be made (its exception is cleared).
    bool made(const StaticMethod& m) const { return m.returned() && string_; }

private:
    JNIEnv* env_;
    jstring string_;
};

bool callWithText(const char* name, const char* text) {
    StaticMethod m(name, "(Ljava/lang/String;)V");
    if (!m.found()) return false;
    HostString s(m.env(), text);
    if (!s.made(m)) return false;
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), s.get());
    return m.returned();
}

}  // namespace

bool qzGameJniHost::onAdEvent(int type) {
    StaticMethod m("onAdEvent", "(I)V");
    if (!m.found()) return false;
    m.env()->CallStaticVoidMethod(m.cls(), m.id(), static_cast<jint>(type));
    return m.returned();
}

std::optional<int> qzGameJniHost::onCallFromGame(const char* json) {
    StaticMethod m("onCallFromGame", "(Ljava/lang/String;)I");
    if (!m.found()) return std::nullopt;
    HostString s(m.env(), json);
    if (!s.made(m)) return std::nullopt;
    jint answer = m.env()->CallStaticIntMethod(m.cls(), m.id(), s.get());
    if (!m.returned()) return std::nullopt;
    return answer;
}

std::optional<int> qzGameJniHost::getAdState(int kind) {
    StaticMethod m("getAdState", "(I)I");
    if (!m.found()) return std::nullopt;
    jint answer = m.env()->CallStaticIntMethod(m.cls(), m.id(), static_cast<jint>(kind));
    if (!m.returned()) return std::nullopt;
    return answer;
}

bool qzGameJniHost::onStatisticsEvent(const char* json) {
    return callWithText("onStatisticsEvent", json);
}

bool qzGameJniHost::callFaceBook(const char* url) {
    return callWithText("callFaceBook", url);
}

std::string jstringTostring(JNIEnv* env, jstring string) {
    if (!string) return {};
    const char* chars = env->GetStringUTFChars(string, nullptr);
    if (!chars) return {};
    std::string out(chars, static_cast<size_t>(env->GetStringUTFLength(string)));
    env->ReleaseStringUTFChars(string, chars);
    return out;
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Taken here, on the loading thread, whose class loader knows the host class: threads
    // attached later could not find it by name.
    if (jclass cls = env->FindClass(kHostClass)) {
        g_hostClass = static_cast<jclass>(env->NewGlobalRef(cls));
        env->DeleteLocalRef(cls);
    } else {
        env->ExceptionClear();
    }
    qzGameHost::setInstance(&g_host);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_GameJavaHelper_onGameCall(JNIEnv*, jclass, jint kind, jint value) {
    qzGameJavaCallControl::onGameCall(kind, value);
}

}  // extern "C"

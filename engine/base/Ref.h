#pragma once
// Intrusive reference counting. An object starts with one reference owned by its creator;
// autorelease() hands that reference to the pool, which drops it at the end of the frame.

#include <cstddef>
#include <vector>

namespace pw {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

/// Holds autoreleased objects until drain() (called by the director after each frame).
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object) { objects_.push_back(object); }
    /// Releases every object added so far (objects autoreleased while draining wait for the
    /// next drain).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// Creates a T with `new`, runs its init(args...), and autoreleases it; nullptr when init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace pw

#pragma once

namespace Orvak::Core
{
// One holder's reference to the process-wide instance of T, shared by every holder of the same
// instantiation. The first acquisition in the process creates the instance with CreateInstance;
// the release of the last holder that acquired it deletes it; a later acquisition creates a new
// one.
//
// L is the lock type (Lock and Unlock). One lock, shared by all holders of the instantiation,
// guards the shared count and instance, so holders on different threads may acquire and release
// concurrently. A holder itself belongs to one thread at a time.
template <class T, class L>
class TSingletonInstance
{
public:
    TSingletonInstance()
    {
        // Built before this holder completes, so that it is destroyed after every static holder.
        Shared();
    }

    TSingletonInstance(const TSingletonInstance&) = delete;
    TSingletonInstance& operator=(const TSingletonInstance&) = delete;

    // Releases the instance when this holder acquired it.
    virtual ~TSingletonInstance() { Release(); }

    // Takes this holder's reference once, creating the instance when no holder has one, and
    // returns the instance. Later calls only return it.
    T* Acquire()
    {
        if (!m_acquired)
        {
            State& state = Shared();
            Locker locker(state.lock);
            if (state.count == 0)
                state.instance = CreateInstance();
            ++state.count;
            m_instance = state.instance;
            m_acquired = true;
        }
        return m_instance;
    }

    // The shared instance, or null while this holder has not acquired it.
    [[nodiscard]] T* GetInstance() const { return m_instance; }
    [[nodiscard]] bool IsAcquired() const { return m_acquired; }

    // Makes the instance; called under the shared lock.
    virtual T* CreateInstance() { return new T(); }

private:
    struct State
    {
        L lock;
        int count = 0;
        T* instance = nullptr;
    };

    class Locker
    {
    public:
        explicit Locker(L& lock) : m_lock(lock) { m_lock.Lock(); }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;
        ~Locker() { m_lock.Unlock(); }

    private:
        L& m_lock;
    };

    static State& Shared()
    {
        static State state;
        return state;
    }

    void Release()
    {
        if (!m_acquired)
            return;
        State& state = Shared();
        Locker locker(state.lock);
        if (--state.count == 0)
        {
            delete state.instance;
            state.instance = nullptr;
        }
        m_instance = nullptr;
        m_acquired = false;
    }

    bool m_acquired = false;
    T* m_instance = nullptr;
};
} // namespace Orvak::Core

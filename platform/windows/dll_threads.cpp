// The few POSIX thread calls of the DLL's linked-in C++ runtime (the
// guards of static locals, the unwinder's and the exception pool's locks,
// emulated thread-local storage), on the system's own primitives. The
// winpthreads library they would otherwise come from gives nothing back
// when the DLL unloads: one thread-local slot, a thread record and its two
// handles a load, and the process aborts when the slots run out after about
// a thousand loads. Here each object made is listed and given back.
#include "platform/windows/dll_threads.h"

#include <windows.h>

#include <pthread.h>

#include <cerrno>
#include <cstdint>

namespace {

// A lock or a condition variable the runtime asked for.
struct SyncObject {
    SyncObject* next;
    SyncObject* previous;
    bool isLock;
    CRITICAL_SECTION lock;  // recursive, as the runtime's recursive mutexes need
    CONDITION_VARIABLE condition;
};

// The list of every object made and not yet destroyed.
SRWLOCK g_objectsLock = SRWLOCK_INIT;
SyncObject* g_objects = nullptr;

SyncObject* newObject(bool isLock) {
    auto* o = static_cast<SyncObject*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(SyncObject)));
    if (o == nullptr) return nullptr;
    o->isLock = isLock;
    if (isLock) InitializeCriticalSection(&o->lock);
    InitializeConditionVariable(&o->condition);
    AcquireSRWLockExclusive(&g_objectsLock);
    o->next = g_objects;
    if (g_objects != nullptr) g_objects->previous = o;
    g_objects = o;
    ReleaseSRWLockExclusive(&g_objectsLock);
    return o;
}

void deleteObject(SyncObject* o) {
    AcquireSRWLockExclusive(&g_objectsLock);
    if (o->previous != nullptr) o->previous->next = o->next;
    if (o->next != nullptr) o->next->previous = o->previous;
    if (g_objects == o) g_objects = o->next;
    ReleaseSRWLockExclusive(&g_objectsLock);
    if (o->isLock) DeleteCriticalSection(&o->lock);
    HeapFree(GetProcessHeap(), 0, o);
}

// The static initializers (PTHREAD_MUTEX_INITIALIZER and its recursive and
// error-checking kinds, PTHREAD_COND_INITIALIZER): small negative values,
// never an object's address.
bool isStaticInitializer(std::intptr_t handle) { return handle >= -3 && handle <= -1; }

// The object behind a handle; for a static initializer made at its first
// use, by whichever thread gets there first.
SyncObject* objectOf(std::intptr_t* handle, bool isLock) {
    std::intptr_t value = __atomic_load_n(handle, __ATOMIC_ACQUIRE);
    if (!isStaticInitializer(value)) return reinterpret_cast<SyncObject*>(value);
    SyncObject* made = newObject(isLock);
    if (made == nullptr) return nullptr;
    if (__atomic_compare_exchange_n(handle, &value, reinterpret_cast<std::intptr_t>(made), false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE)) {
        return made;
    }
    deleteObject(made);
    return reinterpret_cast<SyncObject*>(value);
}

// A thread key: a system thread-local slot and the destructor of its values.
struct Key {
    DWORD slot;
    void (*destructor)(void*);
};
// The runtime makes one (emulated TLS); a few more have room.
constexpr unsigned kMaxKeys = 8;
Key g_keys[kMaxKeys];
LONG g_keyCount = 0;
// POSIX's bound on the rounds of destructors a thread's end runs.
constexpr int kDestructorRounds = 4;

BOOL CALLBACK runOnce(PINIT_ONCE, PVOID function, PVOID*) {
    (*static_cast<void (**)()>(function))();
    return TRUE;
}

}  // namespace

namespace tarn::platform::dll {

void endThreadValues() {
    const unsigned count = static_cast<unsigned>(g_keyCount);
    for (int round = 0; round < kDestructorRounds; ++round) {
        bool ran = false;
        for (unsigned k = 0; k < count && k < kMaxKeys; ++k) {
            void* value = g_keys[k].destructor != nullptr ? TlsGetValue(g_keys[k].slot) : nullptr;
            if (value == nullptr) continue;
            TlsSetValue(g_keys[k].slot, nullptr);
            g_keys[k].destructor(value);
            ran = true;
        }
        if (!ran) return;
    }
}

void releaseThreadObjects() {
    endThreadValues();
    const unsigned count = static_cast<unsigned>(g_keyCount);
    for (unsigned k = 0; k < count && k < kMaxKeys; ++k) TlsFree(g_keys[k].slot);
    g_keyCount = 0;
    while (g_objects != nullptr) deleteObject(g_objects);
}

}  // namespace tarn::platform::dll

extern "C" {

int pthread_once(pthread_once_t* once, void (*function)()) {
    static_assert(sizeof(pthread_once_t) == sizeof(INIT_ONCE) && PTHREAD_ONCE_INIT == 0,
                  "a pthread_once_t holds an INIT_ONCE, its initial value the static one");
    InitOnceExecuteOnce(reinterpret_cast<PINIT_ONCE>(once), runOnce, &function, nullptr);
    return 0;
}

int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    const DWORD slot = TlsAlloc();
    if (slot == TLS_OUT_OF_INDEXES) return EAGAIN;
    const LONG k = InterlockedIncrement(&g_keyCount) - 1;
    if (k >= static_cast<LONG>(kMaxKeys)) {
        InterlockedDecrement(&g_keyCount);
        TlsFree(slot);
        return EAGAIN;
    }
    g_keys[k] = {slot, destructor};
    *key = static_cast<pthread_key_t>(k);
    return 0;
}

void* pthread_getspecific(pthread_key_t key) {
    const DWORD lastError = GetLastError();  // TlsGetValue clears it; a caller may be about to read it
    void* value = TlsGetValue(g_keys[key].slot);
    SetLastError(lastError);
    return value;
}

int pthread_setspecific(pthread_key_t key, const void* value) {
    return TlsSetValue(g_keys[key].slot, const_cast<void*>(value)) ? 0 : EINVAL;
}

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*) {
    SyncObject* o = newObject(true);
    if (o == nullptr) return ENOMEM;
    *mutex = reinterpret_cast<pthread_mutex_t>(o);
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t* mutex) {
    if (!isStaticInitializer(*mutex)) deleteObject(reinterpret_cast<SyncObject*>(*mutex));
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    SyncObject* o = objectOf(mutex, true);
    if (o == nullptr) return ENOMEM;
    EnterCriticalSection(&o->lock);
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
    LeaveCriticalSection(&objectOf(mutex, true)->lock);
    return 0;
}

int pthread_cond_broadcast(pthread_cond_t* condition) {
    SyncObject* o = objectOf(condition, false);
    if (o == nullptr) return ENOMEM;
    WakeAllConditionVariable(&o->condition);
    return 0;
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
    SyncObject* c = objectOf(condition, false);
    if (c == nullptr) return ENOMEM;
    return SleepConditionVariableCS(&c->condition, &objectOf(mutex, true)->lock, INFINITE) ? 0 : EINVAL;
}

}  // extern "C"

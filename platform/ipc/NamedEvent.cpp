#include "platform/ipc/NamedEvent.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

namespace platform::ipc {

namespace {

constexpr std::uint32_t kReady = 0x5A4D4556; // "ZMEV"

// One segment per user holds the lock of every event's life and the condition that setting an
// event signals; it is never removed.
struct Hub {
    std::atomic<std::uint32_t> ready;
    pthread_mutex_t mutex;
    pthread_cond_t changed;
};

// Names are per user; $ZELMARK_IPC_NAMESPACE, when set, keeps a group of processes (a test run)
// apart from every other.
std::string user_prefix() {
    std::string p = "/zelmark-" + std::to_string(getuid()) + "-";
    if (const char* ns = std::getenv("ZELMARK_IPC_NAMESPACE"); ns && *ns && !std::strchr(ns, '/')) {
        p += ns;
        p += "-";
    }
    return p;
}

// The descriptor is ours only when the segment belongs to this user and nobody else can use it.
bool owned_by_us(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

void* map_segment(int fd, std::size_t size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : p;
}

Hub* map_hub(const std::string& name) {
    {
        int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        bool creator = fd >= 0;
        if (!creator) {
            if (errno != EEXIST) return nullptr;
            fd = shm_open(name.c_str(), O_RDWR, 0600);
            if (fd < 0) return nullptr;
        }
        if (!owned_by_us(fd)) {
            close(fd);
            return nullptr;
        }
        if (creator && ftruncate(fd, sizeof(Hub)) != 0) {
            close(fd);
            shm_unlink(name.c_str());
            return nullptr;
        }
        if (!creator) {
            // The creator sizes and initialises it; wait for that briefly.
            struct stat st {};
            for (int i = 0; i < 1000 && (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(sizeof(Hub))); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (st.st_size < static_cast<off_t>(sizeof(Hub))) {
                close(fd);
                return nullptr;
            }
        }
        auto* h = static_cast<Hub*>(map_segment(fd, sizeof(Hub)));
        close(fd);
        if (!h) return nullptr;
        if (creator) {
            pthread_mutexattr_t ma;
            pthread_mutexattr_init(&ma);
            pthread_mutexattr_setpshared(&ma, PTHREAD_PROCESS_SHARED);
            pthread_mutexattr_setrobust(&ma, PTHREAD_MUTEX_ROBUST);
            pthread_mutex_init(&h->mutex, &ma);
            pthread_mutexattr_destroy(&ma);
            pthread_condattr_t ca;
            pthread_condattr_init(&ca);
            pthread_condattr_setpshared(&ca, PTHREAD_PROCESS_SHARED);
            pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
            pthread_cond_init(&h->changed, &ca);
            pthread_condattr_destroy(&ca);
            h->ready.store(kReady, std::memory_order_release);
        } else {
            for (int i = 0; i < 1000 && h->ready.load(std::memory_order_acquire) != kReady; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (h->ready.load(std::memory_order_acquire) != kReady) {
                munmap(h, sizeof(Hub));
                return nullptr;
            }
        }
        return h;
    }
}

// The hub of the current name prefix (one mapping per prefix for the process's life).
Hub* open_hub() {
    static std::mutex m;
    static std::map<std::string, Hub*> hubs;
    const std::string name = user_prefix() + "events";
    std::lock_guard<std::mutex> lock(m);
    auto it = hubs.find(name);
    if (it != hubs.end()) return it->second;
    Hub* h = map_hub(name);
    if (h) hubs[name] = h;
    return h;
}

// The hub's lock; a holder that died leaves it consistent again (the counts it guards are
// changed in single steps).
class HubLock {
public:
    explicit HubLock(Hub* h) : h_(h) {
        if (pthread_mutex_lock(&h_->mutex) == EOWNERDEAD) pthread_mutex_consistent(&h_->mutex);
    }
    ~HubLock() { pthread_mutex_unlock(&h_->mutex); }
    HubLock(const HubLock&) = delete;
    HubLock& operator=(const HubLock&) = delete;

private:
    Hub* h_;
};

timespec deadline_after(int ms) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += ms / 1000;
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

} // namespace

struct NamedEvent::Shared {
    std::atomic<std::int32_t> signalled;
    std::int32_t handles; // changed under the hub's lock
};

NamedEvent::NamedEvent(std::string name, std::string shm_name, Shared* shared, void* hub)
    : name_(std::move(name)), shm_name_(std::move(shm_name)), shared_(shared), hub_(hub) {}

std::unique_ptr<NamedEvent> NamedEvent::create(const std::string& name, bool initial) {
    if (name.empty() || name.find('/') != std::string::npos) return nullptr;
    Hub* hub = open_hub();
    if (!hub) return nullptr;
    const std::string shm_name = user_prefix() + "event-" + name;
    HubLock lock(hub);
    int fd = shm_open(shm_name.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (!owned_by_us(fd) || fstat(fd, &st) != 0) {
        close(fd);
        return nullptr;
    }
    // Under the hub's lock a segment is either new (empty) or whole.
    const bool fresh = st.st_size == 0;
    if (fresh && ftruncate(fd, sizeof(Shared)) != 0) {
        close(fd);
        shm_unlink(shm_name.c_str());
        return nullptr;
    }
    auto* s = static_cast<Shared*>(map_segment(fd, sizeof(Shared)));
    close(fd);
    if (!s) {
        if (fresh) shm_unlink(shm_name.c_str());
        return nullptr;
    }
    if (fresh) {
        s->signalled.store(initial ? 1 : 0);
        s->handles = 0;
    }
    ++s->handles;
    return std::unique_ptr<NamedEvent>(new NamedEvent(name, shm_name, s, hub));
}

NamedEvent::~NamedEvent() {
    Hub* hub = static_cast<Hub*>(hub_);
    {
        HubLock lock(hub);
        if (--shared_->handles <= 0) shm_unlink(shm_name_.c_str());
    }
    munmap(shared_, sizeof(Shared));
}

void NamedEvent::set() {
    shared_->signalled.store(1);
    Hub* hub = static_cast<Hub*>(hub_);
    HubLock lock(hub);
    pthread_cond_broadcast(&hub->changed);
}

void NamedEvent::reset() { shared_->signalled.store(0); }

bool NamedEvent::is_set() const { return shared_->signalled.load() != 0; }

int NamedEvent::wait_any(const std::vector<NamedEvent*>& events, int timeout_ms) {
    if (events.empty()) return kFailed;
    for (NamedEvent* e : events)
        if (!e) return kFailed;
    Hub* hub = static_cast<Hub*>(events[0]->hub_);
    for (NamedEvent* e : events)
        if (e->hub_ != hub) return kFailed;
    const timespec deadline = deadline_after(timeout_ms < 0 ? 0 : timeout_ms);
    HubLock lock(hub);
    for (;;) {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i]->is_set()) return static_cast<int>(i);
        int r = timeout_ms < 0 ? pthread_cond_wait(&hub->changed, &hub->mutex)
                               : pthread_cond_timedwait(&hub->changed, &hub->mutex, &deadline);
        if (r == EOWNERDEAD) {
            pthread_mutex_consistent(&hub->mutex);
        } else if (r == ETIMEDOUT) {
            for (std::size_t i = 0; i < events.size(); ++i)
                if (events[i]->is_set()) return static_cast<int>(i);
            return kTimeout;
        } else if (r != 0) {
            return kFailed;
        }
    }
}

} // namespace platform::ipc

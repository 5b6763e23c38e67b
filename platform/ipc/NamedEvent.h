#pragma once
// Named manual-reset events shared by the processes of one user, in POSIX shared memory: an event
// is created non-signalled, or opened with the state it has when another handle holds it; it
// disappears when its last handle closes. Setting wakes every waiter of any event. Names are per
// user; $ZELMARK_IPC_NAMESPACE, when set, puts them in a group of their own (a test run).
#include <memory>
#include <string>
#include <vector>

#include "zmplatform_export.h"

namespace platform::ipc {

class ZMPLATFORM_EXPORT NamedEvent {
public:
    // Creates the event `name` with `initial` state, or opens the existing one and keeps its
    // state; null when the shared memory cannot be had (or belongs to another user).
    static std::unique_ptr<NamedEvent> create(const std::string& name, bool initial = false);
    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    void set();
    void reset();
    bool is_set() const;
    const std::string& name() const { return name_; }

    // Results of wait_any besides the index of an event.
    static constexpr int kTimeout = -2;
    static constexpr int kFailed = -1;
    // Waits until one of `events` is set, at most `timeout_ms` milliseconds (negative: without
    // limit). The index of the first set event in list order, kTimeout, or kFailed (no events, a
    // null one, or events of different name prefixes). Nothing is reset.
    static int wait_any(const std::vector<NamedEvent*>& events, int timeout_ms);

private:
    struct Shared;
    NamedEvent(std::string name, std::string shm_name, Shared* shared, void* hub);
    std::string name_;
    std::string shm_name_;
    Shared* shared_;
    void* hub_; // the segment of the lock and the condition of this event's name prefix
};

} // namespace platform::ipc

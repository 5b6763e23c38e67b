#pragma once
// One process-wide service that a later subsystem provides. Until it is installed its users get the
// default, which does what a program without that subsystem does: nothing visible. Documents and
// controllers take their services by reference (CDocumentServices), the label objects their view
// (CViewServices); what is left here: the shell, dialogs and data sources for the dialog modules
// that do not take them by reference yet.
#include <utility>

namespace zelmark {

template <class Service> class ServiceSlot {
public:
    // The installed service, else the default.
    static Service& get() { return current() ? *current() : default_service(); }
    // Installs a service (not owned) and returns the previous one; nullptr restores the default.
    static Service* set(Service* s) { return std::exchange(current(), s); }

    // Installs a service for the lifetime of the guard.
    class Scoped {
    public:
        explicit Scoped(Service* s) : prev_(set(s)) {}
        ~Scoped() { set(prev_); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Service* prev_;
    };

private:
    static Service*& current() {
        static Service* s = nullptr;
        return s;
    }
    static Service& default_service() {
        static Service s;
        return s;
    }
};

} // namespace zelmark

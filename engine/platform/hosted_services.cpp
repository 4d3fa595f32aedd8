#include "engine/platform/hosted_services.h"

namespace engine {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void HostedServices::Poll() {
    // Answers may ask for more; those wait for the next poll.
    std::vector<std::function<void()>> due;
    due.swap(m_due);
    for (auto& answer : due) answer();
}

}  // namespace engine

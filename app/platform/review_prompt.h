#pragma once

#include <QCoroTask>

namespace qx {

// The platform's in-app review prompt. Desktops have none: the default
// answers unavailable and a request does nothing.
class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    virtual QCoro::Task<bool> isAvailable() = 0;
    virtual QCoro::Task<> requestReview() = 0;
};

ReviewPrompt &reviewPrompt();
void setReviewPrompt(ReviewPrompt *prompt); // not owned; nullptr restores the default

// Answers `available` and counts the questions and requests.
class RecordingReviewPrompt final : public ReviewPrompt {
public:
    bool available = true;
    int availabilityQueries = 0;
    int requests = 0;
    QCoro::Task<bool> isAvailable() override
    {
        ++availabilityQueries;
        co_return available;
    }
    QCoro::Task<> requestReview() override
    {
        ++requests;
        co_return;
    }
};

} // namespace qx

#pragma once

#include "tunnel_reactions.h"

#include <QPointer>

#include <functional>

namespace qx {

class DataModel;

// The tunnel reactions' engagement layer over the model's rate, share and
// referral operations. The interstitial is the process's own
// (Interstitials) unless another one is handed in.
class ModelEngagementLayer final : public EngagementLayer {
public:
    explicit ModelEngagementLayer(DataModel *model, std::function<void()> interstitial = {});

    QCoro::Task<> rateApp() override;
    QCoro::Task<> shareApp() override;
    QCoro::Task<> referCode() override;
    void showInterstitial() override;

private:
    QPointer<DataModel> m_model;
    std::function<void()> m_interstitial;
};

} // namespace qx

#pragma once
// Share rewards: the first share of an article by an account on a day (in
// the operator's time zone) earns the article's share price, later shares
// of it that day earn nothing. Every share is recorded; a reward goes to the
// income ledger.

#include <cstdint>

#include "services/articles.h"
#include "services/service_context.h"

namespace services {

// Records one confirmed share and answers its reward in cents (the
// control side's forced reward when one is set); in the caller's
// transaction, as every write of a request.
std::int64_t recordShare(ServiceContext& ctx, std::int64_t userId, const ArticleRecord& article);

// One read of a shared page: counts it and pays the sharer the read price.
void recordRead(ServiceContext& ctx, const ArticleRecord& article, std::optional<std::int64_t> sharerId);

}  // namespace services

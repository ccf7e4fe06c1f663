/*
 * Maps the JSON keys uid, phone, money and inviter_num onto rankModel's fields, for entries read
 * from the ranking reply.
 */
#include "earning/ranking/rank_model.h"

namespace pelvar {

const platform::RecordType& rankModel::type() {
    // Built once, on the first call; C++ makes the initialisation of a function-local static
    // thread-safe.
    static const auto table = platform::RecordType::of<rankModel>("rankModel", {
                                                                                   {"uid", &rankModel::uid},
                                                                                   {"phone", &rankModel::phone},
                                                                                   {"money", &rankModel::money},
                                                                                   {"inviter_num", &rankModel::inviter_num},
                                                                               });
    return table;
}

}  // namespace pelvar

#include "core/models/personal_information_model.h"

namespace pelvar {

const platform::RecordType& PersonalInformationModel::type() {
    static const auto table = platform::RecordType::of<PersonalInformationModel>("PersonalInformationModel", {});
    return table;
}

}  // namespace pelvar

/*
 * BuySkin and SetCurrentSkin both ask SkinOwned first, so buying adds no duplicate and only a
 * listed skin can be worn.
 */
#include "data/soft_data_info.h"

#include <algorithm>

bool SoftDataInfo::SkinOwned(int idSkin) const {
    return std::find(lss.begin(), lss.end(), idSkin) != lss.end();
}

bool SoftDataInfo::BuySkin(int idSkin) {
    if (SkinOwned(idSkin)) return false;
    lss.push_back(idSkin);
    return true;
}

bool SoftDataInfo::SetCurrentSkin(int idSkin) {
    if (!SkinOwned(idSkin)) return false;
    cs = idSkin;
    return true;
}

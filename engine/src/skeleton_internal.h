#pragma once
// What the skeleton loaders share inside the engine.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TemplateStore;
struct RigData;
struct SkeletonData;

// The skeleton data at `assetPath` under the store's folder, as LoadSkeletonData gives it.
std::shared_ptr<const SkeletonData> LoadSkeletonFrom(TemplateStore& store, const std::string& assetPath);

// The rig at `assetPath` under the store's folder, cached like skeleton data; nullptr with the
// reason in *error (nothing is logged: the caller knows which file asked for it).
std::shared_ptr<const RigData> LoadRigFrom(const TemplateStore& store, const std::string& assetPath,
                                           std::string* error);

// "*" stands for any run of characters, the rest must match exactly.
bool GlobMatch(std::string_view pattern, std::string_view text);

}  // namespace engine

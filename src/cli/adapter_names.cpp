/*
 * Resolves an --adapter name through a fixed table, then through the letter in vq.cfg, then to a
 * default card.
 */
#include "cli/adapter_names.h"

#include "prompts/video_choices.h"
#include "shell/video_config.h"

namespace smith {

const std::map<std::string, std::optional<Adapter>>& adapterNames() {
    static const std::map<std::string, std::optional<Adapter>> names{
        {"auto", std::nullopt}, {"cga", Adapter::cga},           {"ega", Adapter::ega},
        {"vga", Adapter::vga},  {"hercules", Adapter::hercules}, {"none", Adapter::none},
    };
    return names;
}

Adapter resolveAdapter(const std::string& name) {
    // An unlisted name makes at() throw std::out_of_range; "none" holds a value and returns here,
    // so only "auto" goes on to vq.cfg.
    if (const std::optional<Adapter> adapter = adapterNames().at(name)) {
        return *adapter;
    }
    const VideoChoice* choice = videoChoiceFor(peekVideoConfigLetter(kVideoConfigFile));
    return choice != nullptr ? choice->adapter : kAdapterWithoutVideoConfig;
}

}  // namespace smith

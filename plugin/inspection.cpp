#include "plugin/inspection.h"

const PluginInspection* kelvoInspect() {
    static const PluginInspection inspection = {&hudLayout, &showTime, &moveMode};
    return &inspection;
}

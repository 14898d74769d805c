#include "sim/memory.h"

namespace sim {

void setHostNewHandler(std::new_handler handler) {
    std::set_new_handler(handler);
}

}  // namespace sim

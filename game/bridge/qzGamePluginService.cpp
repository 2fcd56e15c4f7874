// The plugin service: owns the game-services plugin and forwards service codes to it.
#include "game/bridge/qzGamePluginService.h"

#include "game/bridge/qzGameGooglePlayControl.h"
#include "game/bridge/qzGameJavaCallControl.h"

namespace {
qzGamePluginService* g_service = nullptr;
}  // namespace

qzGamePluginService::~qzGamePluginService() {
    if (g_service == this) g_service = nullptr;
}

qzGamePluginService* qzGamePluginService::getInst() {
    return g_service;
}

void qzGamePluginService::setInst(qzGamePluginService* p) {
    g_service = p;
}

int qzGamePluginService::init(EPLUGINTYPE type) {
    auto plugin = std::make_unique<qzGameGooglePlayControl>();
    qzGameGooglePlayControl* raw = plugin.get();
    plugin_ = std::move(plugin);  // the old plugin, if any, leaves the receivers here
    qzGameJavaCallControl::getInst()->addListener(raw);
    return raw->init();
}

int qzGamePluginService::onGameEvent(int code, int a, int b) {
    return plugin_ ? plugin_->onGameEvent(code, a, b) : -1;
}

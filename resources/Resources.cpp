// Anchor for the embedded translations and the default simulated world.
namespace morvick {
int resourcesAnchor() { return 0; }
}

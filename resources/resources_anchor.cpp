// Gives the resource library an object of its own; the compiled resources
// themselves are linked into every program that uses this library.
namespace helivane {
int resourcesAnchor() {
    return 0;
}
} // namespace helivane

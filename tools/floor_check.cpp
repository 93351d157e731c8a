// Linked with one floor of the game taken whole: the link fails when the floor calls anything that
// only a floor above it defines.
int main() {}

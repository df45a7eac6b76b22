// A program whose only purpose is to carry the linked version strings.
int main() { return 0; }

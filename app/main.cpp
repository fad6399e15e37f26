#include <cstdio>

int main() {
    std::puts("mergefront");
    return 0;
}

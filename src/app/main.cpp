#include <cstdio>
int main() {
  std::puts("Coinche: no screen is built yet.");
  return 0;
}

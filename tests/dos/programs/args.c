/* A program of a C compiler of the time: its start-up code, printf, the
   command tail as arguments, a file written through the library. */
#include <stdio.h>

int main(argc, argv)
int argc;
char **argv;
{
  int i;
  FILE *f;
  printf("%d arguments\n", argc - 1);
  for (i = 1; i < argc; i++) printf("[%s]\n", argv[i]);
  f = fopen("C.TXT", "w");
  if (!f) return 1;
  fprintf(f, "from C\n");
  fclose(f);
  return 3;
}

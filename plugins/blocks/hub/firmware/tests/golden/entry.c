/* Auto-generated source file with Veltrion Bench: do not edit! */

extern void vext_Aux_entry(void);
extern void vext_Max_entry(void);

void vlt_shext_entry(void)
{
	vext_Aux_entry();
	vext_Max_entry();
}

